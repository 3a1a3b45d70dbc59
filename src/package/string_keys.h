// The keys of the package strings that have a meaning to the installer.
#pragma once

inline constexpr char kCodenameKey[] = "codename";
inline constexpr char kNameKey[] = "name";
inline constexpr char kPublisherKey[] = "publisher";
inline constexpr char kCopyrightKey[] = "copyright";
inline constexpr char kGroupKey[] = "group";
inline constexpr char kFolderKey[] = "folder";
inline constexpr char kPreInstallScriptKey[] = "pre_install_script";
inline constexpr char kPostInstallScriptKey[] = "post_install_script";
// The folder that the user chooses. The installer enters it before it resolves any path.
inline constexpr char kTargetFolderKey[] = "pgm";
