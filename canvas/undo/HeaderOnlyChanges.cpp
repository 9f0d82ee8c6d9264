// The class records of the records whose code is all in their headers.
#include "canvas/undo/BindTextChange.h"
#include "canvas/undo/BoxGroupGraphicsChange.h"
#include "canvas/undo/ClipGroupGraphicsChange.h"
#include "canvas/undo/CutGraphicsChange.h"
#include "canvas/undo/JoinPathsChange.h"
#include "canvas/undo/MakeOutlineChange.h"
#include "canvas/undo/MoveChangeDetail.h"
#include "canvas/undo/SplitPathChange.h"

// Each line gives a class and the base it is recorded under. The plain form goes to
// MoveChangeDetail, which has a default constructor; records built from a view, such as
// JoinPathsChange and MakeOutlineChange, take the abstract form. Keep the base here in step with
// the header.
QUILLO_DEFINE_ABSTRACT_CLASS(BindTextChange, GroupGraphicsChange)
QUILLO_DEFINE_ABSTRACT_CLASS(BoxGroupGraphicsChange, GroupGraphicsChange)
QUILLO_DEFINE_ABSTRACT_CLASS(ClipGroupGraphicsChange, GroupGraphicsChange)
QUILLO_DEFINE_ABSTRACT_CLASS(CutGraphicsChange, DeleteGraphicsChange)
QUILLO_DEFINE_ABSTRACT_CLASS(JoinPathsChange, ManyToOneChange)
QUILLO_DEFINE_ABSTRACT_CLASS(MakeOutlineChange, OneToManyChange)
QUILLO_DEFINE_CLASS(MoveChangeDetail, DimensionsChangeDetail)
QUILLO_DEFINE_ABSTRACT_CLASS(SplitPathChange, OneToManyChange)
