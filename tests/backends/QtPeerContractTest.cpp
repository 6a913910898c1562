/*
 * Instantiates the shared peer contract tests for the Qt backend.
 */
#include "tests/backends/support/PeerContract.h"

namespace kvt {
INSTANTIATE_TYPED_TEST_SUITE_P(Qt, PeerContract, TQtBackend);
}  // namespace kvt
