// The report of the fatal error an action ends the program with, or
// "(no fatal error)" when it ends normally: tests compare it with the one line
// the user would read.
#pragma once

#include <string>

#include "platform/machine/Errors.h"

namespace testing_support {

template <class Action>
std::string FatalReport(Action&& action) {
  try {
    action();
  } catch (const platform::machine::FatalError& error) {
    return error.what();
  }
  return "(no fatal error)";
}

}  // namespace testing_support
