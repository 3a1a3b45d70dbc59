#pragma once

// The toolkit's skin, with dialogs as plain and white as the wizard's pages. Belongs before the first element.
void InstallAppSkin();
