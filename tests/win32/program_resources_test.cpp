// The resource editor on a copy of this test program, which carries the system's resources:
// replaced, added and taken-out resources, with the rest of the program's resources as they
// were; and a program that is not there.
#include "ProgramResources.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Works out as (1 << 10) | 7 = 0x0407, the language the expected report lines below name.
constexpr WORD kGerman = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);

// The resource's bytes, or nullopt when the program has none of that type, id and language.
std::optional<std::vector<std::uint8_t>> resource(HMODULE module, WORD type, WORD id) {
    HRSRC found = FindResourceExW(module, MAKEINTRESOURCEW(type), MAKEINTRESOURCEW(id), kGerman);
    if (!found)
        return std::nullopt;
    // LockResource points into the loaded module, so the bytes are copied out to stay valid after
    // FreeLibrary.
    const auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(module, found)));
    return std::vector<std::uint8_t>(data, data + SizeofResource(module, found));
}

class ProgramCopy : public testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running. GetTempPathW ends its path with a
    // backslash, so the file name is appended directly, and FALSE lets CopyFileW overwrite a copy
    // left by an earlier run.
    void SetUp() override {
        wchar_t self[MAX_PATH];
        ASSERT_NE(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
        wchar_t folder[MAX_PATH];
        ASSERT_NE(GetTempPathW(MAX_PATH, folder), 0u);
        m_path = std::wstring(folder) + L"trelvane-program-resources-test.exe";
        ASSERT_TRUE(CopyFileW(self, m_path.c_str(), FALSE)) << GetLastError();
    }
    void TearDown() override { DeleteFileW(m_path.c_str()); }

    std::wstring m_path;
};

// Reads the running program's resources as the reference, changes the copy on disk, then loads the
// copy and compares the two.
TEST_F(ProgramCopy, GetsTheChangesAndKeepsTheRest) {
    HMODULE self = GetModuleHandleW(nullptr);
    auto dialog = resource(self, 5, 102);
    auto cancel = resource(self, 2, 141);
    // The later "replaced" and "taken out" lines hold only if these resources exist beforehand.
    ASSERT_TRUE(dialog && cancel && resource(self, 2, 140) && resource(self, 14, 128))
        << "the test program carries the system's resources";
    std::vector<std::uint8_t> picture = {40, 0, 0, 0, 1, 2, 3};
    // Bytes replace a resource or add a missing one, and nullopt takes one out. Taking out the
    // absent 999 still counts as success and is only reported.
    std::vector<world::ResourceChange> changes = {{2, 141, picture},
                                                  {2, 7, picture},
                                                  {2, 140, std::nullopt},
                                                  {14, 128, std::nullopt},
                                                  {2, 999, std::nullopt}};
    std::vector<std::string> done;
    std::string error;
    ASSERT_TRUE(world::apply_resource_changes(m_path, changes, &done, &error)) << error;
    // One line per change, in the order given; the picture's seven elements give "7 bytes".
    EXPECT_EQ(done,
              (std::vector<std::string>{"bitmap 141 in language 0x0407 replaced: 7 bytes",
                                        "bitmap 7 added in language 0x0407: 7 bytes",
                                        "bitmap 140 in language 0x0407 taken out",
                                        "icon group 128 in language 0x0407 taken out",
                                        "bitmap 999 is not in the program: nothing to take out"}));

    // Loaded as data, the copy can be searched for resources without any of its code running.
    HMODULE copy = LoadLibraryExW(m_path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(copy) << GetLastError();
    EXPECT_EQ(resource(copy, 2, 141), picture);
    EXPECT_EQ(resource(copy, 2, 7), picture);
    EXPECT_EQ(resource(copy, 2, 140), std::nullopt);
    // FindResourceW takes the id before the type, the reverse of FindResourceExW, and is not tied
    // to German.
    EXPECT_EQ(FindResourceW(copy, MAKEINTRESOURCEW(128), MAKEINTRESOURCEW(14)), nullptr);
    EXPECT_EQ(resource(copy, 5, 102), dialog);
    EXPECT_EQ(resource(copy, 2, 142), resource(self, 2, 142));
    // Must come before TearDown, since Windows does not delete a file that is still mapped.
    FreeLibrary(copy);
}

// The expected text stops before the error number, so the test does not depend on which code
// Windows gives.
TEST(ProgramResources, AProgramThatIsNotThereIsNamed) {
    std::vector<std::string> done;
    std::string error;
    EXPECT_FALSE(world::apply_resource_changes(L"C:\\no-such-folder\\Trelvane.exe",
                                               {{2, 141, std::nullopt}}, &done, &error));
    EXPECT_NE(error.find("reading the program's resources: LoadLibraryExW failed (error "),
              std::string::npos)
        << error;
    EXPECT_TRUE(done.empty());
}

} // namespace
