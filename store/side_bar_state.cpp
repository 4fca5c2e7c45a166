/*
 * Stores the side bar's size, place, active group and two heights as integer settings under the
 * class name TSideBarState.
 */
#include "store/side_bar_state.h"

TSideBarState::TSideBarState() : TTextBlobObj(QStringLiteral("TSideBarState")) {}

void TSideBarState::SaveValues() const {
  // The base call clears the working list, so these lines replace those of any earlier save.
  TTextBlobObj::SaveValues();
  WriteInteger(QStringLiteral("width"), Width);
  WriteInteger(QStringLiteral("height"), Height);
  WriteInteger(QStringLiteral("left"), Left);
  WriteInteger(QStringLiteral("top"), Top);
  WriteInteger(QStringLiteral("pageIndex"), PageIndex);
  WriteInteger(QStringLiteral("repTopHeight"), RepTopHeight);
  WriteInteger(QStringLiteral("repCenterHeight"), RepCenterHeight);
}

void TSideBarState::LoadValues() {
  // Each default matches the field's initial value, so a missing or bad entry leaves the same
  // state as a fresh object.
  Width = ReadInteger(QStringLiteral("width"), 190);
  Height = ReadInteger(QStringLiteral("height"), 550);
  Left = ReadInteger(QStringLiteral("left"), 0);
  Top = ReadInteger(QStringLiteral("top"), 0);
  PageIndex = ReadInteger(QStringLiteral("pageIndex"), 4);
  RepTopHeight = ReadInteger(QStringLiteral("repTopHeight"), 180);
  RepCenterHeight = ReadInteger(QStringLiteral("repCenterHeight"), 180);
}
