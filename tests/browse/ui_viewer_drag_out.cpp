// What the viewer hands to others: thumbnails dragged out carry the photos' ids and, once a receiver
// asks, the files the drag-out hook names; "Export" hands over the shown picture or its marked part.

#include "browse/ui/drag_out_hook.h"
#include "browse/ui/foto_viewer_model.h"
#include "browse/ui/frm_foto_viewer.h"
#include "browse/ui/picture_pane.h"
#include "catalogue_support.h"

#include "catalogue/foto_ids_mime.h"
#include "store/application_settings.h"

#include <QListView>
#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>

#include <memory>

namespace {

// SetUp adds photos 10 and 11 to batch 3 from camera JPEGs and shows that batch in a viewer whose
// Inform prompt collects its messages in fInformed instead of opening a dialog.
class ViewerHandOutTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    const QString images = fDir.filePath(QStringLiteral("images"));
    AddHolidayBatch(images);
    for (int id : {10, 11}) {
      // Photo 10 gets the number 001 and photo 11 gets 002: the id minus 9, padded to three
      // digits.
      const QString number = QStringLiteral("%1").arg(id - 9, 3, 10, QLatin1Char('0'));
      const QString file = CameraJpeg(QStringLiteral("Canon_40D.jpg"), images, "F2024_001_" + number + ".jpg");
      AddPhoto(id, 3, number, file, file);
      Exec(QStringLiteral("update foto set kwaliteit = 3, reportageid = 2 where fotoid = %1").arg(id));
    }
    fViewer = std::make_unique<TfrmFotoViewer>(nullptr, Catalogue());
    fViewer->Prompts().Inform = [this](const QString& text) { fInformed << text; };
    fViewer->resize(900, 600);
    fViewer->show();
    fViewer->ShowBatch(3);
  }
  void TearDown() override {
    // Files is static and outlives the viewer, so it is emptied here so that no later test sees
    // this test's hook.
    TDragOutHook::Files = {};
    fViewer.reset();
    CatalogueTest::TearDown();
  }
  // The viewer model's drag data for the rows of ids, in the given order, owned by the caller.
  std::unique_ptr<QMimeData> DragOf(const QList<int>& ids) {
    QModelIndexList rows;
    for (int id : ids) rows << fViewer->Model().index(fViewer->Model().RowOf(id));
    return std::unique_ptr<QMimeData>(fViewer->Model().mimeData(rows));
  }

  std::unique_ptr<TfrmFotoViewer> fViewer;
  QStringList fInformed;
};

}  // namespace

// Without a hook a drag holds only the ids; with one it announces URLs at once but calls the hook
// only when a receiver reads them, once per drag and with the ids in dragged order, {11, 10}.
TEST_F(ViewerHandOutTest, ADragCarriesTheIdsAndTheHooksFilesOnlyWhenAReceiverAsks) {
  const std::unique_ptr<QMimeData> plain = DragOf({11, 10});
  EXPECT_EQ(TFotoIdsMime::Ids(plain.get()), (std::vector<int>{11, 10}));
  EXPECT_FALSE(plain->hasUrls());

  QList<QList<int>> asked;
  TDragOutHook::Files = [&asked](const QList<int>& ids) {
    asked << ids;
    return QStringList{QStringLiteral("/tmp/mail/F2024_001_002.jpg"), QStringLiteral("/tmp/mail/F2024_001_001.jpg")};
  };
  const std::unique_ptr<QMimeData> drag = DragOf({11, 10});
  EXPECT_EQ(TFotoIdsMime::Ids(drag.get()), (std::vector<int>{11, 10}));
  EXPECT_TRUE(drag->hasUrls());
  EXPECT_TRUE(drag->formats().contains("text/uri-list"));
  EXPECT_TRUE(asked.isEmpty());  // a drop within the program reads the ids and writes nothing

  const QList<QUrl> urls = {QUrl::fromLocalFile("/tmp/mail/F2024_001_002.jpg"),
                            QUrl::fromLocalFile("/tmp/mail/F2024_001_001.jpg")};
  EXPECT_EQ(drag->urls(), urls);
  EXPECT_EQ(drag->data("text/uri-list"),
            "file:///tmp/mail/F2024_001_002.jpg\r\nfile:///tmp/mail/F2024_001_001.jpg\r\n");
  EXPECT_EQ(asked, (QList<QList<int>>{{11, 10}}));  // once per drag
}

// Triggered before anything listens to ExportRequested, Export only shows the status message; with
// the spy connected each trigger emits the photo's id and an image: first the whole shown picture
// at 100 by 68, then the marked 40 by 30 part.
TEST_F(ViewerHandOutTest, ExportHandsOverTheShownPictureOrItsMarkedPart) {
  fViewer->SelectPhoto(10);
  fViewer->ShowSelected();
  fViewer->Action("Export")->trigger();
  EXPECT_EQ(fViewer->StatusText(), "Export comes in a later version.");

  QSignalSpy exported(fViewer.get(), &TfrmFotoViewer::ExportRequested);
  fViewer->Action("Export")->trigger();
  fViewer->Picture().SetSelection(QRect(10, 5, 40, 30));
  fViewer->Action("Export")->trigger();
  ASSERT_EQ(exported.size(), 2);
  EXPECT_EQ(exported[0][0].toInt(), 10);
  EXPECT_EQ(exported[0][1].value<QImage>().size(), QSize(100, 68));
  EXPECT_EQ(exported[1][1].value<QImage>(), fViewer->Picture().Picture().copy(10, 5, 40, 30));
  EXPECT_EQ(TfrmFotoViewer::MenuGroup("Export"), "Image");
}
