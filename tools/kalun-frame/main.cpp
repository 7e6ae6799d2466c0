// kalun-frame: the viewer's work on frame files from the command line. The
// program lives in the kalunframe library, which the tests drive too; this
// file only starts it, so it compiles in no time.

#include "KalunFrame.h"

int main(int argc, char** argv)
{
    return RunKalunFrame(argc, argv);
}
