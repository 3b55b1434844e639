// The front end's own controls on real Win32 windows, hidden ones (Wine
// still wants an X server for them): the list box rows behind the browser,
// type-ahead, and the glyphs' pixels.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <ostream>
#include <string>
#include <vector>

#include "browser/EntryList.h"
#include "platform/Collator.h"
#include "win32/Glyphs.h"
#include "win32/RowListBox.h"
#include "win32/ShortcutCode.h"

namespace sorvane::win32 {
namespace {

// Gives controls a parent window that is never shown. STATIC is a system class, so none has to be
// registered. A control made in a test body is destroyed before TearDown destroys the parent.
class HiddenParent : public ::testing::Test {
protected:
    void SetUp() override {
        parent_ = ::CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, nullptr, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(parent_, nullptr);
    }
    void TearDown() override { ::DestroyWindow(parent_); }

    HWND parent_ = nullptr;
};

using RowListBoxTest = HiddenParent;

// Flags alternate 0, 1, 0 in the order of the calls to add, before any sorting. Tests that check a
// flag by row should therefore pass their paths already in order.
EntryList entries(const std::vector<std::string>& paths) {
    EntryList list(platform::userCollator(), EntryList::Duplicates::CompareEqual);
    int flag = 0;
    for (const std::string& path : paths) list.add(path, flag++ % 2);
    return list;
}

TEST_F(RowListBoxTest, HoldsTheRowsInTheListsOrderAndRemovesByIndex) {
    RowListBox box(parent_, 7);
    box.fill(entries({"C:\\A\\", "C:\\B\\", "C:\\C\\"}));
    ASSERT_EQ(box.rowCount(), 3);
    EXPECT_EQ(::SendMessageW(box.handle(), LB_GETCOUNT, 0, 0), 3) << "the box itself has a row for each";
    EXPECT_EQ(box.rowPath(1), "C:\\B\\");
    EXPECT_EQ(box.rowFlag(1), 1);
    EXPECT_EQ(box.selectedRow(), -1) << "filling selects nothing";

    box.setSelectedRow(2);
    EXPECT_EQ(box.selectedRow(), 2);
    box.removeRow(5);  // names no row: nothing goes
    box.removeRow(-1);
    EXPECT_EQ(box.rowCount(), 3);
    box.removeRow(0);
    EXPECT_EQ(box.rowCount(), 2);
    EXPECT_EQ(box.rowPath(0), "C:\\B\\");
    // The control is asked directly once more, since its own entries have to shrink together with
    // the rows that rowCount reports.
    EXPECT_EQ(::SendMessageW(box.handle(), LB_GETCOUNT, 0, 0), 2);
    box.setSelectedRow(-1);
    EXPECT_EQ(box.selectedRow(), -1);
    // An index past the end gives an empty path.
    EXPECT_EQ(box.rowPath(9), "");
}

// Characters typed into a list, with their times in milliseconds, and the
// row selected afterwards.
struct TypingCase {
    const char* name;
    // The times are handed in with the characters, so a case can set the pauses exactly and needs
    // no waiting.
    std::vector<std::pair<wchar_t, DWORD>> typed;
    int selected;
    int calls;  // how often the selection handler ran
};

void PrintTo(const TypingCase& c, std::ostream* out) { *out << c.name; }

class TypeAheadTest : public HiddenParent, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(TypeAheadTest, SelectsTheFirstRowWhoseFullPathBeginsWithTheTypedText) {
    RowListBox box(parent_, 7);
    box.fill(entries({"C:\\Photos\\apple.jpg", "C:\\Photos\\Apricot.jpg", "C:\\Photos\\banana.jpg"}));
    // Starting on the last row tells the outcomes apart: a first-row match moves the selection to
    // 0, while text that matches nothing leaves it at 2.
    box.setSelectedRow(2);
    int calls = 0;
    for (const auto& [character, time] : GetParam().typed) box.typed(character, time, [&calls] { ++calls; });
    EXPECT_EQ(box.selectedRow(), GetParam().selected);
    EXPECT_EQ(calls, GetParam().calls);
}

// Text is matched from the start of the full path, so "b" finds nothing although banana.jpg begins
// with it. In the long case the ten characters of "C:\Photos\" keep selecting row 0 and the B
// moves on to row 2, with one call for each of the 11. A colon 500 ms after the c is matched alone
// and finds nothing, so there is 1 call; at 499 ms the text is "c:", which matches again and makes
// 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypeAheadTest,
    ::testing::Values(TypingCase{"drive_letter_matches_the_first_row", {{L'c', 1000}}, 0, 1},
                      TypingCase{"a_shown_names_letter_matches_nothing", {{L'b', 1000}}, 2, 0},
                      TypingCase{"the_path_typed_on_ignoring_case",
                                 {{L'C', 1000},
                                  {L':', 1100},
                                  {L'\\', 1200},
                                  {L'p', 1300},
                                  {L'H', 1400},
                                  {L'o', 1450},
                                  {L't', 1500},
                                  {L'o', 1550},
                                  {L's', 1600},
                                  {L'\\', 1700},
                                  {L'B', 1800}},
                                 2,
                                 11},
                      TypingCase{"a_pause_of_500_ms_starts_afresh", {{L'c', 1000}, {L':', 1500}}, 0, 1},
                      TypingCase{"just_under_the_pause_goes_on", {{L'c', 1000}, {L':', 1499}}, 0, 2}),
    [](const ::testing::TestParamInfo<TypingCase>& param) { return std::string(param.param.name); });

// Pixels of the glyphs as drawn with their masks over a white row.
struct GlyphPixel {
    const char* name;
    Glyph glyph;
    int x;
    int y;
    COLORREF colour;
};

void PrintTo(const GlyphPixel& c, std::ostream* out) { *out << c.name; }

class GlyphTest : public ::testing::TestWithParam<GlyphPixel> {};

// Painting over aqua tells masked pixels from drawn ones: where the mask leaves the glyph out, the
// background shows through unchanged.
TEST_P(GlyphTest, DrawsItsShapeAndLeavesTheRestTransparent) {
    HIMAGELIST glyphs = CreateGlyphList();
    // The Glyph values are used directly as image indexes below, so the list must hold an image
    // for each of the three.
    ASSERT_EQ(::ImageList_GetImageCount(glyphs), 3);
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    // Made to match the screen and not the new memory DC, which starts with a monochrome bitmap
    // and would yield another one without colours.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 16, 16);
    ::ReleaseDC(nullptr, screen);
    // The former bitmap is kept to be selected back later, as GDI cannot delete a bitmap that is
    // still selected into a DC.
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    const RECT all{0, 0, 16, 16};
    HBRUSH background = ::CreateSolidBrush(RGB(0, 255, 255));  // the focused list's aqua
    ::FillRect(dc, &all, background);
    ::ImageList_Draw(glyphs, GetParam().glyph, dc, 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(::GetPixel(dc, GetParam().x, GetParam().y), GetParam().colour);
    ::SelectObject(dc, old);
    ::DeleteObject(background);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ImageList_Destroy(glyphs);
}

constexpr COLORREF kAqua = RGB(0, 255, 255);
// The point (8, 8) tells the two folders apart: silver on the plain one, black on the one with a
// plus sign. The aqua cases lie outside the shapes and check the masks, the others check drawn
// colours.
INSTANTIATE_TEST_SUITE_P(
    Pixels, GlyphTest,
    ::testing::Values(GlyphPixel{"folder_outside_is_transparent", Folder, 0, 0, kAqua},
                      GlyphPixel{"folder_outline_black", Folder, 2, 8, RGB(0, 0, 0)},
                      GlyphPixel{"folder_inner_line_dark_grey", Folder, 3, 8, RGB(128, 128, 128)},
                      GlyphPixel{"folder_face_silver", Folder, 8, 8, RGB(192, 192, 192)},
                      GlyphPixel{"folder_right_of_the_tab_transparent", Folder, 11, 1, kAqua},
                      GlyphPixel{"plus_centre_black", FolderWithSubfolders, 8, 8, RGB(0, 0, 0)},
                      GlyphPixel{"plus_bar_end_black", FolderWithSubfolders, 6, 8, RGB(0, 0, 0)},
                      GlyphPixel{"sheet_header_silver", File, 8, 3, RGB(192, 192, 192)},
                      GlyphPixel{"sheet_rule_black", File, 8, 5, RGB(0, 0, 0)},
                      GlyphPixel{"sheet_body_white", File, 8, 9, RGB(255, 255, 255)},
                      GlyphPixel{"sheet_right_of_it_transparent", File, 15, 8, kAqua}),
    [](const ::testing::TestParamInfo<GlyphPixel>& param) { return std::string(param.param.name); });

// Menu shortcuts: the virtual key in the low byte, Shift, Ctrl and Alt
// above it; a modified key is another code than the plain one.
TEST(ShortcutCode, AddsTheModifiersAboveTheKey) {
    // The flags are Shift, Ctrl and Alt in that order, adding 0x2000, 0x4000 and 0x8000. Left with
    // Ctrl is thus 0x25 + 0x4000 = 0x4025.
    EXPECT_EQ(ShortcutCodeOf(VK_DELETE, false, false, false), 0x002E);
    EXPECT_EQ(ShortcutCodeOf(VK_RETURN, true, false, false), 0x200D);
    EXPECT_EQ(ShortcutCodeOf(VK_LEFT, false, true, false), 0x4025);
    EXPECT_EQ(ShortcutCodeOf(VK_F1, false, false, true), 0x8070);
    // All three modifiers add up to 0xE000, which leaves the key's low byte 0x20 untouched.
    EXPECT_EQ(ShortcutCodeOf(VK_SPACE, true, true, true), 0xE020);
}

}  // namespace
}  // namespace sorvane::win32
