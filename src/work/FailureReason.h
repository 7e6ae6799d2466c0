#pragma once

#include <exception>
#include <string>

// Why work that threw did not finish, in a few words for a person: "out of
// memory" for std::bad_alloc, the exception's own text otherwise. Every
// worker's failure is told this way, by the window and by the tool alike.
std::string FailureReason(std::exception_ptr error);
