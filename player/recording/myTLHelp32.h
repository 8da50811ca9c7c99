// The start-up check that the process snapshot, which the window list needs
// to name each window's executable, can be taken: on this machine that means
// the host's /proc can be read.
#pragma once

#include <string>

// The exit code of a program that can't take process snapshots (the host
// passes on its low byte).
constexpr int kSnapshotMissingExitCode = 1157;

// Why the snapshot can't be taken from procFolder, as the message that ends
// the program; empty when it can.
std::string ProcessSnapshotProblem(const std::string& procFolder, const std::string& programPath);

// Runs the check once per program: on a problem it shows the message and
// ends the program with kSnapshotMissingExitCode.
void CheckProcessSnapshot();
