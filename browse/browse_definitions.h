#pragma once
// The browse definitions of the photo, batch, series, album, website and document browsers and of the
// thumbnail viewer, each with what the browser around it needs to know.
//
//   TBrowserDefinition photos = BrowserDefinition(TBrowserType::Fotos);
//   photos.Data->Statement(photos.Data->Item("Series"), TFilterValue::ById(12));

#include "browse/grid_browse_data.h"

#include <memory>
#include <vector>

class TFbDatabase;

enum class TBrowserType { Fotos, FotoViewer, Films, Series, Albums, Websites, Documents };

// What a browse window says about itself.
struct TBrowserInfo {
  QString FormClass;     // the window class: the key of its column widths in the settings
  QString EntityClass;   // the class it lists ("TFoto", "TFilm", ...)
  QString PluralName;    // the window caption's first word ("Photo's", "Batches", ...)
  QString KindWord;      // the kind under which the main window merges the context menu
  QString RowNoun;       // in the status texts ("Records", "Batches", "Pictures", ...)
  QString FormCaption;   // the window's own caption where it has one
  bool OfferAll = true;  // the value list starts with "( All )"
};

struct TBrowserDefinition {
  TBrowserInfo Info;
  std::unique_ptr<TGridBrowseData> Data;  // the thumbnail viewer's has no columns
};

// reverseBatch (the setting ReverseBatch) lists the viewer's batches newest first.
TBrowserDefinition BrowserDefinition(TBrowserType type, bool reverseBatch = false);

// Every type, for whoever needs to go through them all.
const std::vector<TBrowserType>& AllBrowserTypes();

// The photos of records of a browser: photos as they are, batches by photo number, series by batch
// and number, albums in album order; nothing for the other types. Raises EDatabaseError.
QList<int> PhotosOf(TFbDatabase& db, TBrowserType type, const QList<int>& ids);
