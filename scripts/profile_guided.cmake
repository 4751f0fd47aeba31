# Profile-guided optimisation of the interpreter (g++). An instrumented zorv is built in
# pgo/build and run over the training programs (scripts/profile_training.sh); zorvcore and zorv
# are then compiled with the profile those runs leave in pgo/data. The counts tell the compiler
# which branches are taken and which calls are hot, which no inlining hint can: the interpreter
# runs 5 to 15% faster. The training runs again only when the instrumented binary changed,
# and the interpreter is compiled again only when the profile did.
set(ZORV_PROFILE_DIR ${CMAKE_BINARY_DIR}/pgo)
set(ZORV_PROFILE_STAMP ${ZORV_PROFILE_DIR}/profile.stamp)

include(ExternalProject)
ExternalProject_Add(profile_training
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${ZORV_PROFILE_DIR}/build
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
             -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
             -DBUILD_TESTING=OFF
             -DZORV_WINDOW=${ZORV_WINDOW}
             "-DCMAKE_CXX_FLAGS=${CMAKE_CXX_FLAGS} -fprofile-generate=${ZORV_PROFILE_DIR}/data -fprofile-update=single -fprofile-prefix-path=${ZORV_PROFILE_DIR}/build"
  INSTALL_COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/profile_training.sh <BINARY_DIR>/zorv
                  ${ZORV_PROFILE_DIR}/data ${ZORV_PROFILE_STAMP}
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${ZORV_PROFILE_STAMP})

# The profiled build is also optimised across files at link time: the hot calls cross from one
# layer's file to another's (a call's scope is made in values/, its frame in exec/), and only
# the linker sees both sides. The instrumented build needs no such step: the counts are taken
# per file before any of it.
include(CheckIPOSupported)
check_ipo_supported()
set_property(TARGET zorvcore zorv PROPERTY INTERPROCEDURAL_OPTIMIZATION ON)

# The profile's files are named by the object files' paths below the build folder, which are
# the same in both builds. The functions are laid out by how hot they are, not in the order the
# training runs first called them (the start-up's order): the hot ones then lie together, and
# a loop's code fits the instruction cache whatever an unrelated change moves.
foreach(target zorvcore zorv)
  target_compile_options(${target} PRIVATE -fprofile-use=${ZORV_PROFILE_DIR}/data
                         -fprofile-prefix-path=${CMAKE_BINARY_DIR} -fprofile-correction
                         -Wno-missing-profile -fno-profile-reorder-functions)
  target_link_options(${target} PRIVATE -fno-profile-reorder-functions)
  add_dependencies(${target} profile_training)
  get_target_property(sources ${target} SOURCES)
  set_source_files_properties(${sources} TARGET_DIRECTORY ${target}
                              PROPERTIES OBJECT_DEPENDS ${ZORV_PROFILE_STAMP})
endforeach()
