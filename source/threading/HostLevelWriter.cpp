#include "HostLevelWriter.h"

HostLevelWriter::HostLevelWriter (const juce::String& name) : juce::Thread (name)
{
    // Started here, so that the thread takes its creator's level: on Linux a new thread
    // inherits the nice value of the thread that starts it.
    startThread();
}

HostLevelWriter::~HostLevelWriter()
{
    signalThreadShouldExit();
    notify();
    stopThread (-1);
}

void HostLevelWriter::write (const std::function<void()>& write)
{
    const std::lock_guard<std::mutex> oneCaller (callers);
    pending = &write;
    notify();
    written.wait (-1);
}

void HostLevelWriter::run()
{
    while (! threadShouldExit())
    {
        wait (-1);

        // The caller waits for written, so pending stays valid until it is signalled; a wake
        // without a write (the stop) leaves it null.
        if (const auto* write = pending.exchange (nullptr))
        {
            (*write)();
            written.signal();
        }
    }
}
