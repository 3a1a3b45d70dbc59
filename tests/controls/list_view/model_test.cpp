/*
 * Checks what the list view stores and how it orders, measures and selects its rows, mostly
 * through direct calls. Sorting is compared with the system's sort tool, and heights with sums
 * worked out from the fake font. One test lets a second thread refill the list while the first one
 * paints and sends input.
 */
#include "controls/list_view/list_form.h"
#include "raster/picture_map.h"
#include "support/tools.h"

#include <atomic>
#include <random>
#include <sstream>

TEST_F(ListView, SortsAsAStableSortDoesAndDescendsInReverse)
{
    auto byValue = std::make_unique<cListViewU64PramSortProvider>();
    // The list takes ownership of the provider, so a reference is kept for adding the key function
    // after the first, failing attempt.
    auto& numbers = *byValue;
    list.SetColumnSortProvider(2, std::move(byValue));
    EXPECT_FALSE(list.SortByColumn(2)) << "without a key function";
    numbers.SetKeyFunction([](const uint64_t& value) { return value; });

    std::mt19937 random(7);
    const char* const letters[] = {"a", "B", "b", "é", "Z", "я"};
    std::string table;
    list.BeginUpdate();
    for (int row = 0; row < 300; ++row) {
        const std::string name = std::string(letters[random() % 6]) + (random() % 2 ? letters[random() % 6] : "");
        // Just 20 different sizes over 300 rows make many ties. The shift clears the low 32 bits,
        // so a comparison cut to 32 bits would find all sizes equal.
        const uint64_t size = uint64_t{random() % 20} << 35;
        list.SetCellText(row, 1, name.c_str());
        list.SetCellText(row, 2, "", kNoIcon, size);
        table += name + " " + std::to_string(size) + " " + std::to_string(row) + "\n";
    }
    list.EndUpdate(false);

    for (const auto& [column, key] : {std::pair(1, "-k1,1"), std::pair(2, "-n -k2,2")}) {
        // Bytewise and stable, like the list. The names contain no blanks, so the third field is
        // always the row's id.
        std::istringstream sorted(RunTool(std::string("LC_ALL=C sort -s ") + key + " | cut -d' ' -f3", table));
        std::vector<int> expected{std::istream_iterator<int>(sorted), {}};
        for (const bool ascending : {true, false}) {
            // Ties keep the order they had before, so each sort must start from the order of the
            // ids, as the table does.
            list.ResetDisplayOrder();
            list.SetColumnSortAscending(column, ascending);
            ASSERT_TRUE(list.SortByColumn(column));
            EXPECT_EQ(Order(), expected) << key << " " << ascending;
            // Descending is the exact mirror of ascending, ties included, which is why the
            // ascending pass has to come first.
            std::ranges::reverse(expected);
        }
    }
}

TEST_F(ListView, HeaderClicksSortAndKeylessRowsGoWithTheSmallest)
{
    Fill({"b", "", "a", "B"});
    window.Click({50, 8});
    EXPECT_EQ(Order(), (std::vector{1, 3, 2, 0}));
    window.Click({60, 8});
    EXPECT_EQ(Order(), (std::vector{0, 2, 3, 1}));
    window.Click({150, 8});
    EXPECT_EQ(form.TakeLog(), "12:1 12:1 ") << "the second column has no provider";

    list.AddRow(1, "zz");
    list.DeleteRow(2);
    // The new row goes to the end instead of being sorted in: in descending order "zz" would come
    // first.
    EXPECT_EQ(Order(), (std::vector{0, 3, 1, 4}));
    // The first argument is a position. The deleted row 2 stood at position 1, which stays empty,
    // and walking the order steps over it.
    EXPECT_EQ(list.GetCellTextAt(1, 1), nullptr) << "the gap stays";
    EXPECT_EQ(list.GetPrevDisplayedRow(3), 0);
}

TEST_F(ListView, CellsKeepWhatACallLeavesOut)
{
    EXPECT_FALSE(list.SetCellText(-1, 1, "x"));
    // Setting a value does not create a row, whereas setting a text does, as with row 5 below.
    EXPECT_FALSE(list.SetCellValue(5, 1, 1));
    EXPECT_EQ(list.GetFirstRowId(), kNoRow);

    list.SetCellText(5, 1, "text", 2, 77);
    // A null text and a zero value leave the old ones in place, so only the icon changes.
    list.SetCellText(5, 1, nullptr, 3, 0);
    EXPECT_STREQ(list.GetCellTextPtr(5, 1), "text");
    EXPECT_EQ(list.GetCellIcon(5, 1), 3);
    EXPECT_EQ(list.FindRowByValue(1, 77), 5);
    EXPECT_EQ(list.AddRow(1, "next"), 6);
}

TEST_F(ListView, RowsAreAsHighAsTheirShownCellsAndWaitForTheUpdateToEnd)
{
    cPictureMap icons;
    const std::vector<unsigned> pixels(32 * 32);
    icons.SetPixels(0, pixels.data(), 32, 32, false);
    const auto extent = [&](int row) {
        std::pair edges(-1, -1);
        list.GetRowExtent(row, edges.first, edges.second);
        return edges;
    };

    EXPECT_FALSE(list.EndUpdate(false));
    list.BeginUpdate();
    list.SetRowSpacing(2);
    list.SetCellText(0, 1, nullptr);
    list.SetCellText(1, 9, "in no column");
    list.SetCellText(2, 2, "icon", 0);
    list.BeginUpdate();
    EXPECT_EQ(extent(0), std::pair(-1, -1));
    // Updates do not nest: one call ends both of the begins above.
    EXPECT_TRUE(list.EndUpdate(false));
    // The header ends at 18, and a line of 13 plus the spacing of 2 ends at 33. Row 1 has no cell
    // in an existing column and so takes no space.
    EXPECT_EQ(extent(0), std::pair(18, 33));
    EXPECT_EQ(extent(1), std::pair(-1, -1));
    EXPECT_EQ(extent(2), std::pair(33, 52));

    list.BeginUpdate();
    list.SetPictureMaps(nullptr, nullptr, &icons);
    list.ShowHeader(false);
    list.EndUpdate(false);
    // With the header gone row 0 fills 0 to 15, and the 32-unit picture stretches row 2 to 38.
    EXPECT_EQ(extent(2), std::pair(15, 53));
}

TEST_F(ListView, DeselectingMovesTheCurrentRowToASelectedOne)
{
    Fill({"a", "b", "c", "d"});
    EXPECT_FALSE(list.SelectAll());
    list.SetMultiSelect(true);
    for (const int row : {0, 3, 1})
        list.SetRowSelected(row, true);
    for (const int row : {1, 3, 0})
        list.SetRowSelected(row, false);
    window.Pump();
    // Each row selected becomes the current one. When the current row is deselected, a row still
    // selected takes over, here 3 and then 0, until none is left.
    EXPECT_EQ(form.TakeLog(), "8:0<-1 8:3<0 8:1<3 8:3<1 8:0<3 8:-1<0 ");

    list.SelectRow(2);
    list.DeleteRow(2);
    EXPECT_EQ(list.GetSelectedRow(), kNoRow);
}

TEST_F(ListView, AWorkerMayRefillItWhileTheUserWorks)
{
    list.BeginUpdate();
    std::atomic<bool> stop = false;
    std::jthread worker([&] {
        // The flag is tested only after a full refill, so the worker always leaves 40 rows behind.
        do {
            list.DeleteAllRows();
            for (int row = 0; row < 40; ++row)
                list.SetCellText(row, 1, "package");
            std::this_thread::yield();
        } while (!stop);
    });
    for (int round = 0; round < 20; ++round) {
        // The first ten rounds run with the update held open, the others with each change taking
        // effect.
        if (round == 10)
            list.EndUpdate(true);
        window.Paint();
        window.Key(kKeyEnd);
        window.Type("p");
        window.Click({50, 40});
    }
    stop = true;
    worker.join();
    window.Pump();
    // Counted only after the worker is joined, when nobody changes the rows any more.
    EXPECT_EQ(list.GetContentHeight(), 18 + 40 * kRowHeight);
}
