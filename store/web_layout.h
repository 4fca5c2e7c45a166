#pragma once
// How an album is published as web pages: the layout kind (banners or a gallery), navigation, and
// three parts (thumbnails, photo pages, gallery) with their sizes, colours, style sheets and
// templates. Kept per album, per album category and as the program's default ("quill4.wls").

#include "store/text_blob_obj.h"

#include <QString>

struct TWebLayoutDetailsValues {
  bool FLocation = false;
  bool FRemarks = false;
  bool FPhotoNo = false;
  int FSize = 150;  // the longer side of this part's pictures
  QString FBGImage;
  QString Fstylesheet;  // when set, colours, borders and backgrounds are left to it
  TColor FBgColor = clWhite;
  TColor FFgColor = clBlack;
  TColor Flink = 0xFF0000;     // blue, stored blue-green-red
  TColor FActive = 0x0000FF;   // red
  TColor Fvisited = 0x800080;  // purple
  int FCompression = 60;       // JPEG quality
  bool FBorder = false;
  int FBorderSize = 2;
  TColor FBorderColor = 0x808080;
  TColor FImgBgColor = 0x808080;
  TColor FTxtBgColor = 0x808080;
  QString FImageFormatName;
  QString FTemplateFile;
  QString FTemplateContent;
  QString FTemplateTitle;
  QString FTemplateDate;
  bool FUseTemplate = false;

  bool operator==(const TWebLayoutDetailsValues&) const = default;
};

// One part, kept under its own class name.
class TWebLayoutDetails : public TTextBlobObj {
 public:
  explicit TWebLayoutDetails(const QString& className) : TTextBlobObj(className) {}
  void SaveValues() const override;
  void LoadValues() override;
  TWebLayoutDetailsValues Values;
};

class TBannerLayout : public TWebLayoutDetails {
 public:
  TBannerLayout() : TWebLayoutDetails(QStringLiteral("TBannerLayout")) {}
};
class TDetailsLayout : public TWebLayoutDetails {
 public:
  TDetailsLayout() : TWebLayoutDetails(QStringLiteral("TDetailsLayout")) {}
};
class TGalleryLayout : public TWebLayoutDetails {
 public:
  TGalleryLayout() : TWebLayoutDetails(QStringLiteral("TGalleryLayout")) {}
};

struct TWebLayoutValues {
  // 0 banner above, 1 banner right, 2 banner below, 3 banner left, 4 gallery, 5 gallery table.
  int flayouttype = 0;
  int fcolumns = 3;
  bool Fnabestellen = false;  // the re-order settings are kept and edited; pages do not use them
  bool FuseCGI = false;
  QString FCGIScript;
  QString Fmailid;
  QString Fbedankt;
  bool Fnavigation = false;
  bool Farch_buttons = false;
  bool FshowAlt = false;
  QString Fnav_prev;
  QString Fnav_home;
  QString Fnav_next;
  bool FNavButtonsAtTop = false;

  bool operator==(const TWebLayoutValues&) const = default;
};

class TWebLayout : public TTextBlobObj {
 public:
  TWebLayout();

  // Own keys, then the three parts.
  void SaveValues() const override;
  void LoadValues() override;

  TWebLayoutValues Values;
  TBannerLayout Banner;
  TDetailsLayout Details;
  TGalleryLayout Gallery;

  bool IsGallery() const { return Values.flayouttype >= 4; }
  // The thumbnails' part: the banner for layouts 0 to 3, the gallery for 4 and 5.
  const TWebLayoutDetails& ThumbnailPart() const;
  TWebLayoutDetails& ThumbnailPart();

  // Everything of another layout (own keys and parts).
  void CopyFrom(const TWebLayout& other);

  // The program's default layout: "quill4.wls" in the program folder.
  static QString DefaultFile();
};
