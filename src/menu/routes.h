// The routing tables of the dispatcher: which function runs a menu choice ("2.3"), and which
// runs a step code that a function left for the dispatcher (return points, the set-up entries
// of the start-up). Both tables live in routes.cpp; wiring a function in is adding one row.
#pragma once

#include <span>
#include <string_view>

#include "data/session.h"

namespace kestrel::menu {

using StepFunction = void (*)(data::Session&);

// What happens before a chosen function runs.
enum class Preparation {
  // Close every file and reopen ACCOUNT under the in-use wait (on a network installation:
  // through the outer loop); clear the account selection when the group changed; set the
  // group's colours.
  kStep,
  // Nothing: the function is a pause of the main menu (the DOS shell) or leaves the system.
  kNone,
};

struct ChoiceRoute {
  std::string_view choice;  // "2.3"; the group alone for S, D, P, Q; "8.&" for hidden choices
  StepFunction run;
  Preparation preparation = Preparation::kStep;
};

struct StepRoute {
  int code;
  StepFunction run;
};

// The route of a menu choice, or nullptr while its function has not been built.
const ChoiceRoute* RouteChoice(std::string_view group, std::string_view item);
// The function of a step code, or nullptr.
const StepRoute* RouteStep(int code);

std::span<const ChoiceRoute> ChoiceRoutes();
std::span<const StepRoute> StepRoutes();

}  // namespace kestrel::menu
