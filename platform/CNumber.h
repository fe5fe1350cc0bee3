#pragma once

namespace pelk::platform {

// strtof in the "C" locale whatever the process locale is: a data file written on one
// machine reads the same on another. end (optional) receives where the number stopped.
float strtofC(const char* text, char** end);

}  // namespace pelk::platform
