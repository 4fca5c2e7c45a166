#pragma once
// The XML export wizard ("Export to XML") without its window: albums of a category, one album or
// photos dropped from a browser, their pictures in order, an image text and the XML file; the run
// describes the albums in that file (TAlbumXmlExport) and writes each album's pictures into its
// local folder.

#include "export/album_xml_export.h"
#include "export/export_wizard_selection.h"

#include <QString>

#include <memory>
#include <vector>

class TApplicationSettings;
class TdmMain;

// The pages of the XML export wizard, in order.
enum class TXmlWizardPage { Intro, Selection, Albums, Images, XmlFile, Final };

class TExportWizardXmlModel : public TExportWizardSelection {
 public:
  // The image text starts as the application's "copyrighttext"; the mode is "Album category".
  TExportWizardXmlModel(TdmMain& main, TApplicationSettings& app);
  ~TExportWizardXmlModel() override;

  // "Album category", "One Album" and "User selection", and what each does here.
  static std::vector<TExportSelection> Modes();
  static QString ModeDescription(TExportSelection mode);
  // "Title|Comment" of the album, image and XML file pages (the others are the window's own).
  static QString PageCaption(TXmlWizardPage page);
  bool PageHidden(TXmlWizardPage page) const;
  // The next-page hook for the page being entered: the album page lists the categories and the
  // albums of the mode, the image page builds the album picker.
  void EnterPage(TXmlWizardPage page);

  // --- the album page -------------------------------------------------------------------------
  // "Album category": every album category by name (the window shows each with its id); choosing
  // one lists its albums with check boxes. "One Album": every album, one of which is checked.
  const std::vector<TIdName>& Categories() const { return fCategories; }
  void SetCategory(int categoryId);

  // --- the image text and the file ------------------------------------------------------------
  QString ImageText() const { return fImageText; }
  void SetImageText(const QString& text) { fImageText = text; }
  bool UseImageText() const { return fUseImageText; }
  void SetUseImageText(bool use) { fUseImageText = use; }
  QString XmlFile() const { return fXmlFile; }
  // A name without an extension gets ".xml".
  void SetXmlFile(const QString& file);

  // --- checks (an empty text passes) ----------------------------------------------------------
  QString AlbumCheck() const;
  QString XmlFileCheck() const;

  // --- the run --------------------------------------------------------------------------------
  // OK: the image text becomes the application's; the shown pictures go back into their album;
  // the picker's albums are described in the XML file with their pictures and thumbnails written
  // into each album's local folder (the image text drawn on them when ticked). Answers whether the
  // file was written; Run().Error() says why not.
  bool Run(const TAlbumXmlExport::TProgress& progress, const TAlbumXmlExport::TQuestion& question);
  TAlbumXmlExport& Export() { return fExport; }
  // What the final page shows of a report.
  static TExportWizardProgress ProgressOf(const TAlbumXmlExport& run);

 private:
  TApplicationSettings& fApp;
  std::vector<TIdName> fCategories;
  int fAlbumsListedFor = -2;  // the category (or -1: every album) the album rows were listed for
  QString fImageText;
  bool fUseImageText = false;
  QString fXmlFile;
  TAlbumXmlExport fExport;
};
