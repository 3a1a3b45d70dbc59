// The texts of the manager window.
#pragma once

inline constexpr char kManagerSection[] = "zera::softm";

// GetString takes these numbers, counted from 0, together with the section above. A new name in
// the middle shifts all that follow: kManagerTextUpdate is 5 and kManagerTextRemoveManager is 17.
enum eManagerText {
    kManagerTextTitle,
    kManagerTextInstalledPackages,
    kManagerTextNameColumn,
    kManagerTextDateColumn,
    kManagerTextVersionColumn,
    kManagerTextUpdate,
    kManagerTextUninstall,
    kManagerTextVersion,
    kManagerTextInstallDate,
    kManagerTextPublisher,
    kManagerTextSupport,
    kManagerTextUpdates,
    kManagerTextRefresh,
    kManagerTextNoPackages,
    kManagerTextSelectPackage,
    kManagerTextReading,
    kManagerTextUpdateAvailable,
    kManagerTextRemoveManager,
};
