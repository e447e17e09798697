# Compile settings shared by every target of the project.
add_library(zl_common INTERFACE)
target_compile_features(zl_common INTERFACE cxx_std_20)
target_compile_options(zl_common INTERFACE -Wall -Wextra -Wpedantic)
target_compile_definitions(zl_common INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CONTEXTLESS_CONNECT
    QT_NO_KEYWORDS
    QT_DISABLE_DEPRECATED_BEFORE=0x060400)
