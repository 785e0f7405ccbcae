#pragma once
// The terminal back end on terminfo. Creating it takes over the terminal;
// Restore() (also run by the destructor, and by the signal and crash
// handlers) gives it back as it was.

#include <memory>

#include "platform/Platform.h"

class TerminalPlatform {
 public:
  TerminalPlatform();
  ~TerminalPlatform();
  TerminalPlatform(const TerminalPlatform&) = delete;
  TerminalPlatform& operator=(const TerminalPlatform&) = delete;

  Platform& platform();
  void Restore();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
