#pragma once
#include <stdexcept>

// Money never goes below 0: setting it lower fails with this, and nothing changes.
class NegativeMoneyError : public std::runtime_error {
public:
    NegativeMoneyError() : std::runtime_error("Money value can not be lower than 0.") {}
};
