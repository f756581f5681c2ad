#pragma once

/** While one is alive, the pad loads that actions on the thread that made it start for its
    owner go to the background when their files are large (BackgroundPadLoader::isLargeWork):
    the action returns at once, the pads take their new files' names and paths at once (so a
    save, a kit or an undo step made meanwhile holds the new files) and keep playing their
    earlier samples until the new ones are ready. Small loads still finish within the action.
    The window holds one around every action of its own; calls made without one are done when
    they return, as hosts rely on: a host restoring a state on its own thread meanwhile must
    still find its pads loaded when the call returns. Scopes nest; each thread has its own. */
class BackgroundLoadScope
{
public:
    /** owner names whose loads may go to the background: the processor that loads them. */
    explicit BackgroundLoadScope (const void* owner);
    ~BackgroundLoadScope();

    /** Whether the thread at hand is in a scope of owner. */
    static bool covers (const void* owner);

private:
    const void* previous;

    BackgroundLoadScope (const BackgroundLoadScope&) = delete;
    BackgroundLoadScope& operator= (const BackgroundLoadScope&) = delete;
};
