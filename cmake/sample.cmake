# The sample game, packed into build/sample. A checked build packs its own copy, so that the packer runs checked too.
set(NOXA_SAMPLE ${PROJECT_SOURCE_DIR}/build/sample)
if(NOXA_SANITIZE)
    set(NOXA_SAMPLE ${PROJECT_BINARY_DIR}/sample)
endif()

file(GLOB_RECURSE content CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/sample/*)
add_custom_command(
    OUTPUT ${NOXA_SAMPLE}/package/version.json
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${NOXA_SAMPLE}/package ${NOXA_SAMPLE}/server
    COMMAND noxa-pack ${PROJECT_SOURCE_DIR}/sample --package ${NOXA_SAMPLE}/package --server ${NOXA_SAMPLE}/server
    DEPENDS noxa-pack ${content}
    COMMENT "Packing the sample")
add_custom_target(sample ALL DEPENDS ${NOXA_SAMPLE}/package/version.json)
