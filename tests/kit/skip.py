"""A harness that cannot run here ends with the status CTest is told means
"skipped" (SKIP_RETURN_CODE in the CMakeLists), saying why."""
import sys

SKIPPED = 77


def skip(why):
    """Ends the harness, skipped, with the reason on its output."""
    print("SKIPPED: %s" % why, flush=True)
    sys.exit(SKIPPED)
