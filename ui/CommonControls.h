#pragma once
// The common controls (list and tree views, tabs and pages, grids, tool and status bars) and the
// data-aware kinds, registered with the class registry alongside the standard classes.

namespace kvt {

void RegisterCommonControlClasses();

}  // namespace kvt
