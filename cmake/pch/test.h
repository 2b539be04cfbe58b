// Precompiled for test programs: GoogleTest on top of the Core headers.
#pragma once
#include "core.h"
#ifdef __cplusplus
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QTemporaryDir>
#endif
#ifdef __cplusplus
#include "../../tests/support/qtprinters.h"
#endif
