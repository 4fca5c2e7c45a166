#pragma once
// The main program's slide shows: the photos' pictures as slides (a movie's picture, with the movie
// played on request), the presentation state of the settings, and the album commands on the
// current album.

#include <QList>

class QWidget;
class TCatalogue;

void StartPresentation(QWidget* from, TCatalogue& catalogue, const QList<int>& fotoIds);
// The "Presentation settings" dialog; OK saves the settings at once.
void EditPresentationSettings(QWidget* parent);
