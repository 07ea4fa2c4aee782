// Unit tests keep their fixtures in temporary folders and in the source tree, outside the working
// directory the suite runs in, so their content is read through a source confined to the whole file
// system. Confinement to the magazine folder is tested on its own (ContentSourceTest) and on the real
// player (HostileContentTest) and checker (CheckerTest), which run inside their magazines.
#include <gtest/gtest.h>

#include "platform/ContentSource.h"

namespace {

class AnyFolderContent : public ::testing::Environment {
  public:
    void SetUp() override { quintora::useContentSource(quintora::folderContentSource("/")); }
    void TearDown() override { quintora::useContentSource(nullptr); }
};

[[maybe_unused]] ::testing::Environment* const kRegistered =
    ::testing::AddGlobalTestEnvironment(new AnyFolderContent);

}  // namespace
