// The application bundle's Info.plist template, rendered the way CMake renders it for
// the bundle, read back with libplist.
#include "support/fake_env.h"

#include <plist/plist.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <type_traits>

namespace {

// This is the deleter for unique_ptr, so the parsed tree is freed on every way out of the test,
// including a failed ASSERT.
struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};

// An absent key or a non-string value gives "<missing>", which then shows up in the failing
// comparison instead of causing a null dereference.
QString string_at(plist_t dict, const char* key) {
    plist_t node = plist_dict_get_item(dict, key);
    if (node == nullptr || plist_get_node_type(node) != PLIST_STRING) {
        return QStringLiteral("<missing>");
    }
    char* text = nullptr;
    // libplist hands back a copy that the caller must release with free.
    plist_get_string_val(node, &text);
    const QString value = QString::fromUtf8(text);
    free(text);
    return value;
}

} // namespace

TEST(BundleInfo, TemplateRendersToAPropertyListWithTheBundlesKeys) {
    const QByteArray bytes = quorvane::test::read_file(QStringLiteral(QV_RENDERED_INFO_PLIST));
    ASSERT_FALSE(bytes.isEmpty());
    // A leftover ${ would mean that a template variable was not filled in.
    ASSERT_FALSE(bytes.contains("${")) << "every variable is filled in";
    plist_t root = nullptr;
    // On unparsable input root stays null, which the ASSERT below catches.
    plist_from_xml(bytes.constData(), static_cast<uint32_t>(bytes.size()), &root);
    // Ownership is taken before the checks, so the tree is freed even when they fail.
    std::unique_ptr<std::remove_pointer_t<plist_t>, PlistFree> owner(root);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(plist_get_node_type(root), PLIST_DICT);

    EXPECT_EQ(string_at(root, "CFBundleIdentifier"),
              QStringLiteral("com.quorvane.rer-ozuz-uvavuro"));
    EXPECT_EQ(string_at(root, "CFBundleDisplayName"), QStringLiteral("Quorvane RER Ozuz Uvavuro"));
    EXPECT_EQ(string_at(root, "CFBundleName"), QStringLiteral("Quorvane RER Ozuz Uvavuro"));
    EXPECT_EQ(string_at(root, "CFBundleShortVersionString"), QStringLiteral("1.3.0"));
    EXPECT_EQ(string_at(root, "CFBundleVersion"), QStringLiteral("1.3.0"));
    EXPECT_EQ(string_at(root, "CFBundleExecutable"), QStringLiteral("Quorvane RER Ozuz Uvavuro"));
    EXPECT_EQ(string_at(root, "CFBundleIconFile"), QStringLiteral("quorvane.icns"));
    EXPECT_EQ(string_at(root, "CFBundlePackageType"), QStringLiteral("APPL"));
    EXPECT_EQ(string_at(root, "LSMinimumSystemVersion"), QStringLiteral("12.0"));
    EXPECT_EQ(string_at(root, "LSApplicationCategoryType"),
              QStringLiteral("public.app-category.utilities"));
    EXPECT_TRUE(
        string_at(root, "NSHumanReadableCopyright").startsWith(QStringLiteral("© 2026 Quorvane")));

    // The key must hold a real boolean true; a string "true" would fail the type check.
    plist_t high_res = plist_dict_get_item(root, "NSHighResolutionCapable");
    ASSERT_NE(high_res, nullptr);
    ASSERT_EQ(plist_get_node_type(high_res), PLIST_BOOLEAN);
    uint8_t value = 0;
    plist_get_bool_val(high_res, &value);
    EXPECT_TRUE(value);
}
