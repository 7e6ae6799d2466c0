#pragma once

// Runs kalun-frame on its command line and gives the exit code: every
// command's errors are one line on stderr, a worker's failure too
// ("kalun-frame: out of memory", exit 1), and output that never reached
// standard output fails a run that would have succeeded.
int RunKalunFrame(int argc, char** argv);
