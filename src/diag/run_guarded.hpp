#pragma once
// How each way a step can end maps to messages and an exit status: the one
// place that turns a stop or a failure into console output.
#include <functional>

namespace x2q {
// Runs `step`, turning a stop or failure into its messages on standard error
// and its exit status: 0 when it ends normally, 1 for a stop (Stop, or an
// output no reader could take), 2 for a file failure or a fault of the program.
// Warnings are not counted here.
int run_guarded(const std::function<void()>& step);
}  // namespace x2q
