#pragma once
// Registers the module's input controls with the class registry, so form resources can name them.

namespace kvt {

void RegisterControlClasses();

}  // namespace kvt
