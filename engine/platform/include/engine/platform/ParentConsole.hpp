#pragma once
// A windowed Windows program has no console of its own: started from a command prompt, its
// console lines would go nowhere. attachParentConsole() points standard output and error at
// the console it was started from, unless they already lead somewhere (a file, a pipe). It does
// nothing elsewhere.

namespace engine::platform {

void attachParentConsole();

} // namespace engine::platform
