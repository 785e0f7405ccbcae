#pragma once
// A crash on the real disk: an operation run in a child process over a
// DiskFileSystem of `root`, killed at its n-th file step.

#include <filesystem>
#include <functional>

#include "util/FileSystem.h"

// Runs op in a child that ends at its n-th file step; true when it did,
// false when op finished first. An op that throws fails the test.
bool EndsAtStep(const std::filesystem::path& root, int n,
                const std::function<void(FileSystem&)>& op);
