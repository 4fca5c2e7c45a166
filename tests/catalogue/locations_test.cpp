// The location list on a real archive: one entry per name whatever its
// letter case, mirrored in LOCATION, and renames that series and photos
// follow as the user answers.

#include "catalogue_support.h"

#include "catalogue/dm_foto.h"
#include "catalogue/locations.h"

namespace {

using TAnswer = TLocations::TAnswer;

class LocationsTest : public CatalogueTest {
 protected:
  TLocations& Locations() { return Catalogue().Foto().Locations(); }
  // Names are sorted before return, so comparisons do not depend on the order in which rows come
  // out of the table.
  QStringList Stored() {
    QStringList names;
    for (const TRowData& row : TPersistence::ReadRows(QStringLiteral("select locationoms from location")))
      names << row.AsString(QStringLiteral("locationoms"));
    names.sort();
    return names;
  }
};

TEST_F(LocationsTest, TheListIsSortedWithOneEntryPerNameWhateverItsCase) {
  // Five inserts repeat two names in other letter cases; after Load only three entries remain.
  for (const char* name : {"beta", "Alpha", "ALPHA", "gamma", "Beta"})
    Exec(QStringLiteral("insert into location values (%1)").arg(QuotedStr(QLatin1String(name))));
  Locations().Load();
  ASSERT_EQ(Locations().Count(), 3);
  // Which spelling of a repeated name survives is not fixed here, so the first two entries are
  // compared in lower case; gamma had one spelling and is compared as is.
  EXPECT_EQ(Locations().Names()[0].toLower(), QStringLiteral("alpha"));
  EXPECT_EQ(Locations().Names()[1].toLower(), QStringLiteral("beta"));
  EXPECT_EQ(Locations().Names()[2], QStringLiteral("gamma"));
  // IndexOf ignores case, so GAMMA finds the third entry.
  EXPECT_EQ(Locations().IndexOf(QStringLiteral("GAMMA")), 2);
}

TEST_F(LocationsTest, AddInsertsOnlyNewNamesAndDeleteRemovesThem) {
  // Add trims the spaces, stores the name and returns it as listed.
  EXPECT_EQ(Locations().Add(QStringLiteral(" Galway ")), QStringLiteral("Galway"));
  EXPECT_EQ(Locations().Add(QStringLiteral("GALWAY")), QStringLiteral("Galway"));  // known: the listed spelling
  EXPECT_EQ(Locations().Add(QStringLiteral("O'Neill's farm")), QStringLiteral("O'Neill's farm"));
  // A name of spaces only trims to nothing, so nothing is stored and an empty string comes back.
  EXPECT_EQ(Locations().Add(QStringLiteral("   ")), QString());
  const QString longName = QString(70, QLatin1Char('w'));
  // Names are cut to 50 characters: the 70-character name is stored and returned as its first 50.
  EXPECT_EQ(Locations().Add(longName), longName.left(50));
  EXPECT_EQ(Stored(), QStringList({"Galway", "O'Neill's farm", longName.left(50)}));
  EXPECT_EQ(Locations().Names(), QStringList({"Galway", "O'Neill's farm", longName.left(50)}));

  AddPhoto(1, 1, QStringLiteral("001"));
  Exec("update foto set locatie = 'O''Neill''s farm'");
  // Delete matches regardless of case and removes the entry from both the list and the LOCATION
  // table.
  Locations().Delete(QStringLiteral("o'neill's FARM"));
  EXPECT_EQ(Stored(), QStringList({"Galway", longName.left(50)}));
  EXPECT_FALSE(Locations().Contains(QStringLiteral("O'Neill's farm")));
  EXPECT_EQ(Value("select locatie from foto").toString(), QStringLiteral("O'Neill's farm"));  // photos keep it
}

TEST_F(LocationsTest, RenameAsksWhetherSeriesAndPhotosFollow) {
  const struct {
    const char* Name;
    QList<TAnswer> Answers;  // to the series question, then to the photo question
    bool Series, Photos;
  } cases[] = {
      {"Yes, Yes", {TAnswer::Yes, TAnswer::Yes}, true, true},
      {"Yes, No", {TAnswer::Yes, TAnswer::No}, true, false},
      {"No, Yes", {TAnswer::No, TAnswer::Yes}, false, true},
      {"No, No", {TAnswer::No, TAnswer::No}, false, false},
      {"Yes to all", {TAnswer::YesToAll}, true, true},
      {"No to all", {TAnswer::NoToAll}, false, false},
      {"Cancel", {TAnswer::Cancel}, false, false},
  };
  const QString oldName = QStringLiteral("Old Town's square");
  const QString newName = QStringLiteral("New Town's square");
  AddSeries(1, 1, QStringLiteral("walk"));
  AddSeries(2, 1, QStringLiteral("elsewhere"));
  AddPhoto(1, 1, QStringLiteral("001"));
  AddPhoto(2, 1, QStringLiteral("002"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case starts from the same state: only the old name is listed, series 1 and photo 1 use
    // it, series 2 and photo 2 use Harbour, and the list is reloaded.
    Exec("delete from location");
    Exec(QStringLiteral("insert into location values (%1)").arg(QuotedStr(oldName)));
    Exec(QStringLiteral("update reportage set locatie = %1 where reportageid = 1").arg(QuotedStr(oldName)));
    Exec(QStringLiteral("update foto set locatie = %1 where fotoid = 1").arg(QuotedStr(oldName)));
    Exec("update reportage set locatie = 'Harbour' where reportageid = 2");
    Exec("update foto set locatie = 'Harbour' where fotoid = 2");
    Locations().Load();

    QStringList asked;
    QList<QList<TAnswer>> offered;
    ASSERT_TRUE(Locations().Rename(oldName, newName, [&](const QString& question, const QList<TAnswer>& buttons) {
      offered << buttons;
      asked << question;
      // Once the scripted answers run out, the callback answers Cancel. A case that is asked more
      // questions than it has answers therefore still ends, and the size check below catches it.
      return c.Answers.value(int(asked.size()) - 1, TAnswer::Cancel);
    }));

    // YesToAll, NoToAll and Cancel end the questions after the first, so those cases are asked
    // once; Yes and No cases are also asked about photos.
    ASSERT_EQ(asked.size(), c.Answers.size());
    EXPECT_EQ(asked[0], QStringLiteral("Update locations in series too?"));
    // The series question offers five answers; the photo question offers only Yes and No.
    EXPECT_EQ(offered[0],
              QList<TAnswer>({TAnswer::Yes, TAnswer::No, TAnswer::Cancel, TAnswer::NoToAll, TAnswer::YesToAll}));
    if (asked.size() > 1) {
      EXPECT_EQ(asked[1], QStringLiteral("Update locations in photos too?"));
      EXPECT_EQ(offered[1], QList<TAnswer>({TAnswer::Yes, TAnswer::No}));
    }
    // In every case, Cancel included, the list entry and the LOCATION row carry the new name; the
    // answers decide only series 1 and photo 1.
    EXPECT_EQ(Stored(), QStringList({newName}));
    EXPECT_EQ(Locations().Names(), QStringList({newName}));
    EXPECT_EQ(Value("select locatie from reportage where reportageid = 1").toString(), c.Series ? newName : oldName);
    EXPECT_EQ(Value("select locatie from foto where fotoid = 1").toString(), c.Photos ? newName : oldName);
    // Rows that use another location are never touched.
    EXPECT_EQ(Value("select locatie from reportage where reportageid = 2").toString(), QStringLiteral("Harbour"));
    EXPECT_EQ(Value("select locatie from foto where fotoid = 2").toString(), QStringLiteral("Harbour"));
  }
}

TEST_F(LocationsTest, ARenameOntoAKnownNameLeavesOneEntry) {
  Locations().Add(QStringLiteral("Galway"));
  Locations().Add(QStringLiteral("Galway city"));
  // Renaming onto a name already listed in another letter case leaves one entry with the existing
  // spelling; here an empty callback is passed.
  ASSERT_TRUE(Locations().Rename(QStringLiteral("Galway city"), QStringLiteral("galway"), {}));
  EXPECT_EQ(Locations().Names(), QStringList({"Galway"}));
}

}  // namespace
