#pragma once
// The pictures the windows use (splash, navigation images, contact picture,
// icons, pointer) live in a resource of this static library, under ":/assets/".

namespace pk {

// Registers the resource; safe to call more than once. Call before the first
// picture is loaded (the program does it at start, tests in initTestCase).
void initResources();

} // namespace pk
