#pragma once
// The whole program: the command line, the launch, the run, then the screenshot and the summary.
#include <iosfwd>

namespace app {

/// Runs towertaxi with these arguments; returns its exit code: 0 done, 1 the run was made but its
/// screenshot could not be written (or --analytics could not read the outbox), 2 a bad option or
/// value, or a launch that failed (one line on `err` saying why), or CLI11's own code for a malformed
/// command line. The summary and the exported outbox go to `out`.
int runProgram(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace app
