#pragma once
// What the drill's handlers share.
#include <cstdint>
#include <functional>
#include <string>

// Walks a copied number position by position, over the length it has when the
// walk starts, looking each time at the copy as it is now (a nested Change may
// rewrite it). Full stops are counted one at a time; once the count reaches the
// limit, `refuse` runs, and again at every later position. The limit is 1: any
// full stop makes the number invalid, since the drill works on whole numbers.
void refuseFullStops(const std::string& copy, const std::function<void()>& refuse);

// A code that the key filter left is a digit.
inline bool isDigit(std::int16_t code) { return code >= 48 && code <= 57; }
