#!/usr/bin/env bash
# usage: check-offline-flag.sh vst3|lv2 <plug-in bundle> <NorvikDawFixture> <out-dir>
#
# Does headless Ardour's export put Norvik into non-realtime mode? Runs one ardour-check round
# trip (as run-daw-check.sh does) with each ardour7-export process under gdb, which counts, for
# every ValtorineAudioProcessor::processBlock call, whether isNonRealtime() was true, split by
# whether Ardour's engine was freewheeling (AudioEngine::freewheel_callback), and logs each
# change of the value passed to juce::AudioProcessor::setNonRealtime with its caller.
# Exits 0 when, in both exports, every processBlock while freewheeling saw isNonRealtime() true
# (and there was at least one); 1 otherwise. The round trip's own PASS/FAIL is only reported:
# gdb slows Ardour down, which can change its timing. Needs gdb and the plug-in's symbols
# (a RelWithDebInfo or Debug build). Takes about 1.5 min on 2 cores.
set -uo pipefail

if [ $# -ne 4 ]; then
    sed -n '2,13s/^# \{0,1\}//p' "$0" >&2
    exit 2
fi
kind=$1 bundle=$2 fixture=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
case "$kind" in vst3|lv2) ;; *) echo "error: the format must be vst3 or lv2" >&2; exit 2 ;; esac
for tool in gdb ardour7-export; do
    command -v "$tool" >/dev/null || { echo "error: $tool not found" >&2; exit 2; }
done
[ -d "$bundle" ] || { echo "error: no plug-in bundle $bundle" >&2; exit 2; }

rm -rf "$out"
mkdir -p "$out/bin"
out=$(cd "$out" && pwd)
"$fixture" "$out/fixture" >/dev/null || { echo "error: the fixture was not written" >&2; exit 2; }

cat >"$out/offline_flag.py" <<'EOF'
import gdb

state = {"freewheel": False}
counts = {}
last = {}

def say(s):
    gdb.write("offline-flag: " + s + "\n")
    gdb.flush()

def phase():
    return "freewheel" if state["freewheel"] else "realtime"

def count(what, value):
    key = (what, phase(), value)
    counts[key] = counts.get(key, 0) + 1
    changed = last.get(what) != value
    last[what] = value
    return changed

class Mark(gdb.Breakpoint):
    def __init__(self, location, with_arg=False):
        super().__init__(location)
        self.label, self.with_arg = location.split("::")[-1], with_arg
    def stop(self):
        if self.with_arg:
            on = (int(gdb.parse_and_eval("$rsi")) & 0xff) != 0
            if self.label == "freewheel_callback":
                state["freewheel"] = on
            say("%s(%s)" % (self.label, on))
        else:
            say(self.label)
        return False

class SetNonRealtime(gdb.Breakpoint):
    def stop(self):
        value = bool(gdb.parse_and_eval("newNonRealtime"))
        if count("setNonRealtime", value):
            caller = gdb.selected_frame().older()
            say("setNonRealtime(%s) [%s] from %s" % (value, phase(), caller.name() if caller else "?"))
        return False

class ProcessBlock(gdb.Breakpoint):
    def stop(self):
        value = bool(gdb.parse_and_eval("*(bool*)&this->nonRealtime"))
        if count("processBlock", value):
            say("processBlock [%s] isNonRealtime()=%s" % (phase(), value))
        return False

def summary(event=None):
    for k in sorted(counts):
        say("count %s [%s] nonRealtime=%s: %d" % (k[0], k[1], k[2], counts[k]))

gdb.events.exited.connect(summary)
gdb.execute("set breakpoint pending on")
Mark("ARDOUR::Session::start_audio_export")
Mark("ARDOUR::Session::finalize_audio_export")
Mark("ARDOUR::AudioEngine::freewheel_callback", with_arg=True)
SetNonRealtime("juce::AudioProcessor::setNonRealtime")
ProcessBlock("ValtorineAudioProcessor::processBlock")
EOF

# ardour-check runs "ardour7-export" from PATH: this one is Ardour's wrapper with gdb around
# the tool it starts.
real=$(readlink -f "$(command -v ardour7-export)")
exe=$(sed -n 's|^exec "\(.*\)/\$SELF".*|\1|p' "$real")/ardour7-export
[ -x "$exe" ] || { echo "error: cannot tell which program $real starts" >&2; exit 2; }
sed "s|^exec .*|exec gdb -batch -nx -ex 'set pagination off' -ex 'set print thread-events off' \
-ex 'handle SIGPIPE SIGUSR1 SIGUSR2 nostop noprint pass' -x '$out/offline_flag.py' -ex run --args '$exe' \"\$@\"|" \
    "$real" >"$out/bin/ardour7-export"
chmod +x "$out/bin/ardour7-export"

case "$kind" in
    vst3) export ARDOUR_CHECK_VST3_STATE=$out/fixture/state.bin ;;
    lv2) export ARDOUR_CHECK_LV2_STATE=$out/fixture/state.bin ;;
esac
# gdb makes Ardour start slowly: give an export more time before it counts as stalled
PATH=$out/bin:$PATH ARDOUR_CHECK_STALL=${ARDOUR_CHECK_STALL:-120} ARDOUR_CHECK_TIMEOUT=${ARDOUR_CHECK_TIMEOUT:-400} \
    "$here/ardour-check/check.sh" "$bundle" "$out/fixture/groove.mid" "$out/ardour" "$kind" >"$out/ardour-check.txt"
echo "ardour_check_$(grep '^result:' "$out/ardour-check.txt" || echo 'result: none') (see $out/ardour-check.txt)"

status=0
for step in 3-export 5-export; do
    log=$out/ardour/logs/$step.log
    echo "== $step"
    grep -h '^offline-flag: ' "$log" 2>/dev/null
    yes=$(sed -n 's/^offline-flag: count processBlock \[freewheel\] nonRealtime=True: //p' "$log" 2>/dev/null)
    no=$(sed -n 's/^offline-flag: count processBlock \[freewheel\] nonRealtime=False: //p' "$log" 2>/dev/null)
    if [ "${yes:-0}" -gt 0 ] && [ -z "$no" ]; then
        echo "offline_flag_$step: yes ($yes freewheeling blocks, all with isNonRealtime() true)"
    else
        echo "offline_flag_$step: NO (freewheeling blocks with isNonRealtime() true: ${yes:-0}, false: ${no:-0})"
        status=1
    fi
done
[ $status -eq 0 ] && echo "offline_flag: PASS ($kind)" || echo "offline_flag: FAIL ($kind)"
exit $status
