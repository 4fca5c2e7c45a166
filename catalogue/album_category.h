#pragma once
// An album category: a node of the album tree (parent by parentcatid) that
// carries the publishing defaults of the albums below it: a website, web and
// local directories and a default web layout that sub-categories can inherit.
//
// Every walk up the parent chain stops at a category it has already seen, so
// a chain made cyclic by hand (or by an old version) still ends.

#include "catalogue/path_info.h"
#include "store/pers_obj.h"

#include <functional>
#include <optional>

class TAlbumCategory : public TPersObj {
  QUILL_PERSISTENT(TAlbumCategory, "favcat", "favcatid")
 public:
  QString Name() const { return fName; }
  void SetName(const QString& name) { SetField(fName, name); }
  // The default web layout of the albums below, as settings text lines.
  QString Defaults() const { return fDefaults; }
  void SetDefaults(const QString& defaults);
  // -1 for a root category (NULL in the archive).
  int ParentId() const { return fParentId; }
  void SetParentId(int parentId);
  // -1 when the category names no website (NULL in the archive).
  int WebsiteId() const { return fWebsiteId; }
  void SetWebsiteId(int websiteId) { SetField(fWebsiteId, websiteId); }
  QString WebDirectory() const { return fWebDirectory; }
  void SetWebDirectory(const QString& directory) { SetField(fWebDirectory, directory); }
  QString LocalDirectory() const { return fLocalDirectory; }
  void SetLocalDirectory(const QString& directory) { SetField(fLocalDirectory, directory); }
  bool InheritDefaults() const { return fInheritDefaults; }
  void SetInheritDefaults(bool inherit);
  bool IsExtAlbumRoot() const { return fIsExtAlbumRoot; }
  void SetIsExtAlbumRoot(bool isRoot) { SetField(fIsExtAlbumRoot, isRoot); }
  QString ExtAlbumRootDirectory() const { return fExtAlbumRootDirectory; }
  void SetExtAlbumRootDirectory(const QString& directory) { SetField(fExtAlbumRootDirectory, directory); }

  QString DisplayText() const override { return fName; }
  void FillTreeNode(TTreeNode& node) override;
  void LoadFromRow(const TRowData& row) override;
  void SaveToRow(TRowData& row) override;
  // A deleted category takes its albums and their photo links along, all or
  // nothing (child categories go through the archive's delete trigger).
  bool Save() override;

  // This category's directory on the website and below a local root: the web
  // directory when not blank, else the name.
  QString DirectoryName() const;
  // Where the category lives, from its own values and those of its ancestors
  // (read afresh from the archive). An empty localRoot uses the local
  // directory found on the chain.
  TPathInfo PathInfo(const QString& localRoot = {}) const;
  // The full local path of PathInfo; the root itself for a category that is
  // not in the archive.
  QString LocalPathFor(const QString& localRoot) const;
  // The layout the albums below are published with: the own defaults, or
  // those of the nearest ancestor that does not inherit. Computed once.
  QString EffectiveLayout() const;
  // Whether the category may be filed under newParentId (-1: as a root):
  // never under itself nor under one of its descendants.
  bool CanMoveUnder(int newParentId) const;
  // The parent of a category as stored (-1 for a root or a missing row).
  static int StoredParentId(int categoryId);

 private:
  // Visits this category, then each ancestor loaded from the archive, while
  // visit answers true; stops at a root, a missing row or a repeated id.
  void WalkUp(const std::function<bool(const TAlbumCategory&)>& visit) const;

  QString fName;
  QString fDefaults;
  int fParentId = -1;
  int fWebsiteId = -1;
  QString fWebDirectory;
  QString fLocalDirectory;
  bool fInheritDefaults = false;
  bool fIsExtAlbumRoot = false;
  QString fExtAlbumRootDirectory;
  mutable std::optional<QString> fEffectiveLayout;
};
