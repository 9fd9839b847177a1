#pragma once
// The one exception type for numerical failures of the modeling engine and its toolkit
// (allocation failure, division by a zero complex number, a computation that must stop).
// Engine entry points and command callbacks catch it, show what() to the user and return -1;
// nothing in the program ends the process because of it.

#include <stdexcept>
#include <string>

namespace zv::numerics {

class NumericalFailure : public std::runtime_error {
 public:
  explicit NumericalFailure(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace zv::numerics
