/*
 * Tests a single-line edit field hosted in a fake window: keys, clipboard, pointer, painting and
 * numbers. Keys turns a short script into key strokes, and State renders text, caret and selection
 * as one string, so a case fits on a line. Positions and capacities count UTF-16 units while the
 * strings are UTF-8, and ByteOf converts between the two. The cases share one field, so each sets
 * capacity, text and clipboard anew.
 */
#include "controls/edit/edit.h"

#include "controls/standard/host_form.h"
#include "support/fake_window.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

class Edit : public testing::Test
{
protected:
    Edit()
    {
        edit.Focus();
        window.Pump();
    }

    // Words of keys: < > ^ $ move, # and ~ delete, a capital is a shortcut and a small letter is typed.
    // The prefixes + and * hold Shift and Ctrl.
    void Keys(const char* keys)
    {
        const std::map<char, int> named = {{'<', kKeyLeft},      {'>', kKeyRight},  {'^', kKeyHome},  {'$', kKeyEnd},
                                           {'#', kKeyBackspace}, {'~', kKeyDelete}, {'!', kKeyEscape}};
        std::istringstream words(keys);
        // The last character names the key and the prefixes are looked up anywhere in the word, so
        // "*+>" is Right with Ctrl and Shift. Anything not starting with a capital is typed whole,
        // emoji included.
        for (std::string word; words >> word;)
            if (const auto key = named.find(word.back()); key != named.end())
                window.Key(key->second, word.find('+') != word.npos, word.find('*') != word.npos);
            else if (word[0] >= 'A' && word[0] <= 'Z')
                window.Key(word[0], false, true);
            else
                window.Type(word.c_str());
    }

    // The text with the selection in brackets, or else with the caret as a bar.
    std::string State()
    {
        std::string text = edit.GetCaption();
        const sTextSelection selection = edit.GetSelection();
        // The closing bracket goes in first, as the opening one would shift the byte position of
        // the end.
        return selection.IsEmpty()
                   ? text.insert(ByteOf(text, edit.GetCaret()), "|")
                   : text.insert(ByteOf(text, selection.end), "]").insert(ByteOf(text, selection.begin), "[");
    }

    // Where UTF-16 unit `unit` begins in the UTF-8 text. A sequence of four bytes is two units.
    static size_t ByteOf(const std::string& text, int unit)
    {
        size_t byte = 0;
        for (; unit > 0 && byte < text.size(); ++byte)
            if ((text[byte] & 0xC0) != 0x80)
                unit -= (text[byte] & 0xF8) == 0xF0 ? 2 : 1;
        // Steps over the rest of the last character. In "a😀b" unit 3 stops the loop at byte 2, and
        // the b begins at byte 5.
        while (byte < text.size() && (text[byte] & 0xC0) == 0x80)
            ++byte;
        return byte;
    }

    cHostForm<cEditChild> form{{0, 0, 100, 20}};
    cEditChild& edit = form.control;
    cFakeWindow window{form, 200, 100};
};

} // namespace

TEST_F(Edit, FollowsTheKeys)
{
    // Turning back with Shift held keeps the far end: after "> +> +>" has selected bc, "+<" leaves
    // c. Typing into a full field is refused, but pasting in the middle pushes the tail out: "abc"
    // with xy after the a becomes "axy". A set text longer than the capacity stays whole, and its
    // length then is the limit, so "abcd" refuses e and takes f once d is deleted.
    const struct {
        int capacity;
        const char *text, *clipboard, *keys, *state;
    } cases[] = {
        {3, "abc", "", "d", "|abc"},
        {3, "abc", "", "> +> d", "ad|c"},
        {9, "abcde", "", "> > +> +> +<", "ab[c]de"},
        {9, "abcde", "", "> > +> +< +<", "a[b]cde"},
        {9, "abcde", "", "> > +> +^", "[ab]cde"},
        {9, "one  two", "", "$ *< *<", "one|  two"},
        {9, "one  two", "", "*> *+>", "one[  ]two"},
        {9, "abc", "", "# ~ $ ~ #", "b|"},
        {3, "abc", "xy", "$ V", "abc|"},
        {3, "abc", "xy", "> V", "axy|"},
        {9, "abc", "", "A V", "[abc]"},
        {9, "abc", "", "+> X $ V V", "bcaa|"},
        {9, "abc", "", "A +~ z V", "zabc|"},
        {2, "abcd", "", "$ e # f", "abcf|"},
        {9, "a😀b", "", "$ < #", "a|b"},
        {9, "a😀😀b", "", "> ~ > > < < ~", "a|b"},
        // A pair that does not fit whole is dropped whole.
        {5, "abcd", "😀😀", "$ V", "abcd|"},
        {5, "abcd", "", "$ 😀", "abcd|"},
        {6, "abcd", "", "$ 😀", "abcd😀|"},
        {4, "ab😀", "x", "> V", "ax|b"},
    };
    for (const auto& c : cases) {
        edit.SetCapacity(c.capacity);
        edit.SetText(c.text);
        window.clipboard = c.clipboard;
        Keys(c.keys);
        EXPECT_EQ(State(), c.state) << c.keys;
    }
}

TEST_F(Edit, ReportsEscapeOnlyWithoutASelection)
{
    Keys("abc A !");
    // The first Escape only clears the selection and is not reported.
    EXPECT_EQ(form.TakeNotes(), "");
    Keys("!");
    window.Key(kKeyEnter);
    form.SaveFocus();
    window.Pump();
    EXPECT_EQ(form.TakeNotes(), "8 7 9");
}

TEST_F(Edit, KeepsPasswordsAndReadOnlyTexts)
{
    window.clipboard = "old";
    edit.SetPasswordMode(true);
    Keys("abc");
    EXPECT_TRUE(window.Paint().FindText("•••"));
    Keys("A C X");
    // Cutting a password deletes it but leaves the clipboard as it was.
    EXPECT_EQ(State() + window.clipboard, "|old");

    edit.SetText("abc");
    edit.SetReadOnly(true);
    Keys("A x # ~ X V");
    EXPECT_EQ(State(), "[abc]");
    edit.SetSelectableWhenReadOnly(false);
    Keys("A +<");
    // The caret still moves from 3 to 2, but nothing is selected.
    EXPECT_EQ(State(), "ab|c");
}

TEST_F(Edit, SelectsByPointerAndScrollsToTheCaret)
{
    edit.SetText("one  two");
    window.Paint();
    // Letters are 5 wide after a margin of 3, so x = 11 is nearest to the boundary at 13, after
    // the second letter. The drag ends outside the field and still selects up to the end.
    window.Press({11, 5});
    window.Move({150, 50});
    window.Release({150, 50});
    EXPECT_EQ(State(), "on[e  two]");
    window.DoubleClick({31, 5});
    EXPECT_EQ(State(), "one  [two]");

    const std::string text(40, 'x');
    edit.SetText(text.c_str());
    Keys("$");
    const sPainting painting = window.Paint();
    ASSERT_TRUE(painting.FindText(text));
    // The text ends where the caret stands, which keeps the field's margin of 3 before the right edge.
    const sRect box = painting.FindText(text)->box;
    // The 40 letters take 200 units, so the text starts at -103, left of the field.
    EXPECT_EQ(box.x, 97 - 40 * 5);
    EXPECT_EQ(box.x + box.width, 97);
    EXPECT_EQ(painting.At(97, 10), painting.FindText(text)->colour);
    EXPECT_NE(painting.At(96, 10), painting.FindText(text)->colour);
}

TEST_F(Edit, KeepsItsTextOffTheLeftEdge)
{
    edit.SetText("abc");
    Keys("^");
    const sPainting painting = window.Paint();
    ASSERT_TRUE(painting.FindText("abc"));
    EXPECT_EQ(painting.FindText("abc")->box.x, 3);
    // The caret stands before the first letter, not on the frame.
    EXPECT_EQ(painting.At(3, 10), painting.FindText("abc")->colour);
}

TEST_F(Edit, KeepsASelectionReadableWithoutTheFocus)
{
    edit.SetText("abcd");
    form.SaveFocus();
    edit.SelectRange(1, 3);
    const sPainting painting = window.Paint();
    ASSERT_TRUE(painting.FindText("bc"));
    // The selected part is painted on its own and has to keep the normal text colour once the
    // focus is gone.
    EXPECT_EQ(painting.FindText("bc")->colour, edit.GetStateTextColour(kEditNormal));
}

TEST_F(Edit, ReadsAndWritesNumbers)
{
    // The old content shows that copying an empty text still writes the terminator.
    char buffer[4] = "old";
    edit.CopyCaption(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(edit.GetNumber(), 0);
    edit.SetNumber(-123456, false, ',');
    EXPECT_STREQ(edit.GetCaption(), "-123,456");
    edit.SetText("  0x1f");
    // Leading blanks are skipped and the prefix selects base 16: 16 + 15 = 31.
    EXPECT_EQ(edit.GetNumber(), 31);
}
