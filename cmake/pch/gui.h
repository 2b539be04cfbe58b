// Precompiled for the GUI library, its tests and benchmarks: Core plus the
// widget headers most windows include.
#pragma once
#include "core.h"
#ifdef __cplusplus
#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#endif
