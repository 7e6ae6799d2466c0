/*
 * Rethrows the stored exception to sort it by type; std::bad_alloc must be caught before its base
 * std::exception.
 */
#include "FailureReason.h"

#include <new>
#include <stdexcept>

std::string FailureReason(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return "out of memory";
    } catch (const std::exception& other) {
        return other.what();
    } catch (...) {
        return "an unknown error";
    }
}
