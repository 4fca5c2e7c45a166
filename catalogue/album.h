#pragma once
// An album: a hand-picked, ordered selection of photos, filed under an album
// category. Its photos are links in AL_ASSOC (parent album, child photo,
// VOLGNR the position, OMS the caption in the album).

#include "store/pers_obj.h"

class TPOCollection;

class TAlbum : public TPersObj {
  QUILL_PERSISTENT(TAlbum, "favorieten", "favorietid")
 public:
  // Which web layout the album is published with (favlayoutsource).
  enum TLayoutSource { lsGlobal = 0, lsCategory = 1, lsAlbum = 2 };
  // What inserting a photo link did.
  enum class TLinkResult { Added, Existed, Failed };

  static inline const QString LinkTable = QStringLiteral("AL_ASSOC");

  // -1 when the album is in no category (NULL in the archive).
  int CategoryId() const { return fCategoryId; }
  void SetCategoryId(int categoryId) { SetField(fCategoryId, categoryId); }
  QString SubDirectory() const { return fSubDirectory; }
  void SetSubDirectory(const QString& directory) { SetField(fSubDirectory, directory); }
  QString ImageDirectory() const { return fImageDirectory; }
  void SetImageDirectory(const QString& directory) { SetField(fImageDirectory, directory); }
  QString Name() const { return fName; }
  void SetName(const QString& name) { SetField(fName, name); }
  // The folder name on disk; the name stands in while it is blank.
  QString LocalDirectory() const { return fLocalDirectory; }
  void SetLocalDirectory(const QString& directory) { SetField(fLocalDirectory, directory); }
  QString PageTitle() const { return fPageTitle; }
  void SetPageTitle(const QString& title) { SetField(fPageTitle, title); }
  QString Website() const { return fWebsite; }
  void SetWebsite(const QString& website) { SetField(fWebsite, website); }
  QString PageName() const { return fPageName; }
  void SetPageName(const QString& name) { SetField(fPageName, name); }
  QString UserId() const { return fUserId; }
  void SetUserId(const QString& userId) { SetField(fUserId, userId); }
  QString Password() const { return fPassword; }
  void SetPassword(const QString& password) { SetField(fPassword, password); }
  QString FtpDirectory() const { return fFtpDirectory; }
  void SetFtpDirectory(const QString& directory) { SetField(fFtpDirectory, directory); }
  QString Data() const { return fData; }
  void SetData(const QString& data) { SetField(fData, data); }
  // The album's own web layout, as settings text lines.
  QString Layout() const { return fLayout; }
  void SetLayout(const QString& layout) { SetField(fLayout, layout); }
  int LayoutSource() const { return fLayoutSource; }
  void SetLayoutSource(int source) { SetField(fLayoutSource, source); }
  QString FlickrKey() const { return fFlickrKey; }
  void SetFlickrKey(const QString& key) { SetField(fFlickrKey, key); }
  QString FlickrUser() const { return fFlickrUser; }
  void SetFlickrUser(const QString& user) { SetField(fFlickrUser, user); }

  // A collection saved together with the album (not owned); nullptr for none.
  void AttachCollection(TPOCollection* collection) { fAttached = collection; }
  TPOCollection* AttachedCollection() const { return fAttached; }

  QString DisplayText() const override { return fName; }
  // Name, then name, page title and page name.
  QStringList ListItemTexts() const override;
  void FillTreeNode(TTreeNode& node) override;
  void LoadFromRow(const TRowData& row) override;
  void SaveToRow(TRowData& row) override;
  // The album row and the attached collection, all or nothing. A deleted
  // album's photo links go with its row (archive trigger favorieten_ad0).
  bool Save() override;

  // Links the photo to this album unless it is linked already; false when
  // the link could not be written (reported).
  bool AddPhoto(int photoId);
  // Unlinks the photo; false when the delete failed (reported).
  bool RemovePhoto(int photoId);
  // The link insert of AL_ASSOC: looks first, inserts only when absent.
  // Never raises; the engine's message goes to error when it fails.
  static TLinkResult LinkPhoto(int albumId, int photoId, QString* error = nullptr);

  // The local directory when not blank, else the name, with the characters
  // that would break a path, a URL or a command line replaced by "_".
  QString DirectoryName() const;
  // The category's full local path, then the directory name.
  QString LocalPath() const;
  // The same below root, with a trailing separator.
  QString LocalPathUnder(const QString& root) const;
  // The album's page folder on its website; empty when no category on the
  // chain publishes to a website.
  QString WebAddress() const;

 private:
  int fCategoryId = -1;
  QString fSubDirectory;
  QString fImageDirectory;
  QString fName;
  QString fLocalDirectory;
  QString fPageTitle;
  QString fWebsite;
  QString fPageName;
  QString fUserId;
  QString fPassword;
  QString fFtpDirectory;
  QString fData;
  QString fLayout;
  int fLayoutSource = lsCategory;
  QString fFlickrKey;
  QString fFlickrUser;
  TPOCollection* fAttached = nullptr;
};
