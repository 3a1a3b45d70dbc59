// The tool bar in the bottom band of a dialog.
#pragma once

class cChildElement;
class cPictureMap;
class cToolBarChild;

// Makes the row a transparent child of the form, ready for its buttons. The pictures are borrowed.
void AttachButtonRow(cChildElement& form, cToolBarChild& row, const cPictureMap* pictures);
// Sizes it to its buttons and anchors it at the form's bottom right.
void PlaceButtonRow(cChildElement& form, cToolBarChild& row);
