#pragma once
// The repair data module: photos without a thumbnail get it (and their photo information) again
// from their file, the way the import makes them; and the bookkeeping of ids is mended: class
// counters missing from SYSTEEM, and link-table generators behind their highest key.

#include <QString>
#include <QStringList>

#include <functional>

class TdmMain;
class TFileLocator;
class TFoto;

class TDmRepair {
 public:
  // Called once per step with the status text; answers true when the user cancelled.
  using TProgress = std::function<bool(const QString& status)>;

  struct TThumbnailTotals {
    int Tried = 0;
    int Repaired = 0;
    QStringList NotFound;  // the display texts of photos whose file was found nowhere
    QString Error;         // the save that ended the run, if one did
    bool Cancelled = false;
  };

  // The system repair's steps: 18 counters, then 6 generators.
  static constexpr int kSystemSteps = 24;

  explicit TDmRepair(TdmMain& main);

  QString StatusText() const { return fStatus; }
  // The locator that looks for moved files; the program's own one unless set. With prompt, its
  // "File not found" question is asked; without, a locator of the same search and no question.
  void SetLocator(TFileLocator* locator) { fLocator = locator; }

  int CountMissingThumbnails();
  // At most maximum photos that have a file and no thumbnail, by search name.
  TThumbnailTotals RepairThumbnails(int maximum, bool prompt, const TProgress& progress);
  // Every step runs, whatever the callback answers. Database errors are raised.
  void RepairSystem(const TProgress& progress);

 private:
  // The photo's thumbnail from its default file; a RAW file through its embedded preview.
  void RenewThumbnail(TFoto& photo, const QString& file);
  bool Step(const TProgress& progress) { return progress ? progress(fStatus) : false; }

  TdmMain& fMain;
  TFileLocator* fLocator = nullptr;
  QString fStatus;
};
