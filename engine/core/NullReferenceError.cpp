/*
 * Raises the fixed-message exception that a handle's failed check ends in.
 */
#include "engine/core/NullReferenceError.h"

namespace engine {

void ThrowNullReference() { throw NullReferenceError("reference to a destroyed or unset object"); }

}  // namespace engine
