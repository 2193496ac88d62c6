# The sample game, packed into build/sample. A checked build packs its own copy, so that the packer runs checked too.
set(NOXA_SAMPLE ${PROJECT_SOURCE_DIR}/build/sample)
if(NOXA_SANITIZE)
    set(NOXA_SAMPLE ${PROJECT_BINARY_DIR}/sample)
endif()

set(source ${PROJECT_SOURCE_DIR}/sample)
file(GLOB_RECURSE content CONFIGURE_DEPENDS ${source}/*)
add_custom_command(
    OUTPUT ${NOXA_SAMPLE}/package/version.json
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${NOXA_SAMPLE}/package
    COMMAND $<TARGET_FILE:noxa-pack> ${source} --package ${NOXA_SAMPLE}/package
    DEPENDS noxa-pack ${content}
    COMMENT "Packing the sample")

# One server serves both builds, so its lists say what the partial one needs first. It offers the second version.
add_custom_command(
    OUTPUT ${NOXA_SAMPLE}/server/version.json
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${NOXA_SAMPLE}/partial ${NOXA_SAMPLE}/server
    COMMAND $<TARGET_FILE:noxa-pack> ${source} ${source}/partial --package ${NOXA_SAMPLE}/partial --server ${NOXA_SAMPLE}/server
    COMMAND $<TARGET_FILE:noxa-pack> ${source} ${source}/partial ${source}/update --server ${NOXA_SAMPLE}/server
    DEPENDS noxa-pack ${content}
    COMMENT "Packing the sample's partial build and its update")

add_custom_target(sample ALL DEPENDS ${NOXA_SAMPLE}/package/version.json ${NOXA_SAMPLE}/server/version.json)
