// The shared toolkit library has no code of its own: it carries the platform layer, the widget
// toolkit and the profiles whole, for the shell and every module it loads.
namespace kvt {
int RuntimeLibraryVersion() {
    return 1;
}
}  // namespace kvt
